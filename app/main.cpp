// Entry point of the desktop and headless game. The harness and window backends hang off here.
#include "ContentCheck.h"
#include "SaveInspector.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show-save") == 0)
            return showSaveCommand(argc, argv);
    }
    std::string resources = ZOMBIE_DEFAULT_RESOURCES;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc)
            resources = argv[++i];
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check-content") == 0)
            return contentCheckMain(argc, argv, resources, std::cout);
    }
    zge::FileUtils::instance().setResourceRoot(resources);
    zge::log(zge::LogLevel::Info, "zombie: resources at %s", resources.c_str());
    return 0;
}
