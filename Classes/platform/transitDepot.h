#ifndef TRANSITDEPOT_H
#define TRANSITDEPOT_H

#include <string>

/// Small platform helpers. On this platform resource paths are already usable as they are, and
/// there are no local notifications or URL opening.
class transitDepot {
public:
    static const char* getAbsolutePathForResources(const char* path) { return path; }
    static std::string getWstringAbsolutePath(const char* path) { return path ? std::string(path) : std::string(); }
    static const char* getMyAppVersion() { return "1.0"; }
    static void openURL(char*) {}
    static void scheduleLocalNotification(int, std::string, std::string) {}
    static void cancelLocalNotification(std::string) {}
};

#endif
