"""Edit > Settings ... > Updates: "Test Connection to 127.0.0.1" reaches the home page the
settings name (a page on loopback) and says so; once the page is gone the same test says
that it FAILED. The test's network part is a module the utility loads beside itself when
the first test starts."""
from harness import launcher as stored, ui, wayfoldc

TRAY = True


class HomePage(stored.LoopbackSite):
    """The maker's home page on loopback."""
    content_type = "text/html"

    def page(self, path):
        return b"<html>home</html>"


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
    ui.expect(len(page.requests) == 1,
              f"the home page was asked {len(page.requests)} times, not once")
    page.close()
    run_test(utility, settings, "FAILED.")
    ui.click(ui.find(settings, "push button", "Cancel"))
    ui.gone(utility, "dialog", " Wayfold Settings")
    ui.active(main)
    ui.expect(utility.running() and launcher.running(), "a program ended")
