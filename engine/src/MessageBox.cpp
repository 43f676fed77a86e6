/*
 * Logs each message as a warning, appends it to a process-wide history, and then shows it through
 * the director's backend if one is set. Without a backend the message can still be read from the
 * history, which grows until cleared.
 */
#include "zge/MessageBox.h"

#include "zge/Backend.h"
#include "zge/Director.h"
#include "zge/Log.h"

namespace zge {

namespace {
std::vector<MessageBoxRecord>& history()
{
    static std::vector<MessageBoxRecord> h;
    return h;
}
} // namespace

void MessageBox(const std::string& text, const std::string& title)
{
    log(LogLevel::Warning, "MessageBox [%s] %s", title.c_str(), text.c_str());
    history().push_back({text, title});
    if (Backend* b = Director::getInstance()->getBackend())
        b->showMessageBox(text, title);
}

const std::vector<MessageBoxRecord>& messageBoxHistory() { return history(); }

void clearMessageBoxHistory() { history().clear(); }

} // namespace zge
