#include "platform/UmengInterface.h"

#include "platform/NativeTools.h"
#include "platform/PlatformStandIn.h"

#include "zge/JniHelper.h"

#include <cstdio>

namespace {
bool haveJava() { return zge::JniHelper::getJavaVM() != nullptr; }
}

UmengInterface* UmengInterface::getInstance()
{
    static UmengInterface* instance = new UmengInterface();
    return instance;
}

void UmengInterface::levelEvent(const char* kind, int level)
{
    if (haveJava()) {
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "reportLevelEvent", "(Ljava/lang/String;I)V",
                                             kind, level);
        return;
    }
    char line[96];
    std::snprintf(line, sizeof line, "reportLevelEvent %s %d", kind, level);
    PlatformStandIn::instance().analytics(line);
}

void UmengInterface::startLevel(int level) { levelEvent("START", level); }
void UmengInterface::failLevel(int level) { levelEvent("FAIL", level); }
void UmengInterface::finishLevel(int level) { levelEvent("FINISH", level); }

void UmengInterface::buy(std::string item, int amount, double price)
{
    if (haveJava()) {
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "reportBuy", "(Ljava/lang/String;ID)V", item,
                                             amount, price);
        return;
    }
    char line[160];
    // At most 64 bytes of the item are printed, so a long one cannot push the amount and price out
    // of the 160-byte buffer.
    std::snprintf(line, sizeof line, "reportBuy %.64s %d %g", item.c_str(), amount, price);
    PlatformStandIn::instance().analytics(line);
}

void UmengInterface::bonus(double amount, int source)
{
    if (haveJava()) {
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "reportBonus", "(DI)V", amount, source);
        return;
    }
    char line[96];
    std::snprintf(line, sizeof line, "reportBonus %g %d", amount, source);
    PlatformStandIn::instance().analytics(line);
}

void UmengInterface::onEvent(std::string event)
{
    if (haveJava()) {
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "reportEvent", "(Ljava/lang/String;)V", event);
        return;
    }
    // Joined as a std::string, so an event of any length is logged whole.
    PlatformStandIn::instance().analytics("reportEvent " + event);
}
