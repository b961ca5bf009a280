"""Edit > Settings ... > Updates: "Test Connection to 127.0.0.1" reaches the home page the
settings name (a page on loopback) and says so; once the page is gone the same test says
that it FAILED. The test's network part is a module the utility loads beside itself when
the first test starts."""
import http.server
import threading

from harness import launcher as stored, ui, wayfoldc

TRAY = True


class HomePage:
    """The maker's home page on loopback, counting the requests."""

    def __init__(self):
        self.requests = 0
        page = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                page.requests += 1
                body = b"<html>home</html>"
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    @property
    def base(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def run_test(utility, settings, outcome):
    ui.click(ui.find(settings, "push button", "Test Connection to 127.0.0.1"))
    wayfoldc.answer(utility, "OK", f"Connection to 127.0.0.1 {outcome}")
    ui.active(settings)


def journey(desk):
    page = HomePage()
    stored.set_string(desk, "UpdateSite", page.base)
    launcher, utility = wayfoldc.start(desk)
    main = wayfoldc.main(utility)
    ui.choose(utility, "Edit", "Settings ...")
    settings = utility.window(" Wayfold Settings", role="dialog")
    ui.active(settings)
    ui.click(ui.find(ui.find(settings, "tree"), "table cell", "Updates"))
    run_test(utility, settings, "was established SUCCESSFULLY.")
    ui.expect(page.requests == 1, f"the home page was asked {page.requests} times, not once")
    page.close()
    run_test(utility, settings, "FAILED.")
    ui.click(ui.find(settings, "push button", "Cancel"))
    ui.gone(utility, "dialog", " Wayfold Settings")
    ui.active(main)
    ui.expect(utility.running() and launcher.running(), "a program ended")
