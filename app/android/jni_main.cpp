// libzombie.so, the library the phone's Java side loads, is the whole game linked into one shared
// object. Its entry points live with the code they start: JNI_OnLoad and the renderer entry in
// GameApplication.cpp, the com.velmora.pay.NativeTools callbacks in NativeTools.cpp.
#include "zge/JniHelper.h"
