#pragma once
// What a message box is: its kind, its buttons and the button chosen, as the Windows
// message box has them. Rules that put a message to the user name these without
// showing any box themselves.

namespace platform {

enum class BoxKind { Plain, Error, Warning, Information, Confirmation };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
// Numbered as the Windows message box returns them.
enum class BoxResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The answer of a box that is closed without a choice (Escape, the window's close button):
// Cancel where there is one, else No, else the first button.
constexpr BoxResult closedBoxResult(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::OkCancel:
    case BoxButtons::YesNoCancel:
    case BoxButtons::RetryCancel:
        return BoxResult::Cancel;
    case BoxButtons::YesNo:
        return BoxResult::No;
    case BoxButtons::AbortRetryIgnore:
        return BoxResult::Abort;
    case BoxButtons::Ok:
        break;
    }
    return BoxResult::Ok;
}

} // namespace platform
