#ifndef UMENGINTERFACE_H
#define UMENGINTERFACE_H

#include <string>

/// Analytics events, forwarded to the Java side (or logged by the desktop stand-in).
class UmengInterface {
public:
    static UmengInterface* getInstance();

    void startLevel(int level);
    void failLevel(int level);
    void finishLevel(int level);
    /// Spending of earned gold or diamonds: item code, amount, price.
    void buy(std::string item, int amount, double price);
    /// Earned gold or diamonds: amount and source code.
    void bonus(double amount, int source);
    void onEvent(std::string event);

private:
    UmengInterface() = default;
    void levelEvent(const char* kind, int level);
};

#endif
