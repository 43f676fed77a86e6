#ifndef ZGE_MESSAGEBOX_H
#define ZGE_MESSAGEBOX_H

#include <string>
#include <vector>

namespace zge {

/// A modal notice for the player. It never blocks the frame loop: it is logged, recorded (the
/// harness reports the record) and handed to the backend, which shows it on the desktop.
void MessageBox(const std::string& text, const std::string& title);

struct MessageBoxRecord {
    std::string text;
    std::string title;
};
/// Every message box shown since the start (or the last clear).
const std::vector<MessageBoxRecord>& messageBoxHistory();
void clearMessageBoxHistory();

} // namespace zge

#endif
