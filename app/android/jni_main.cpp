// The library the phone's Java side loads. It holds the whole game plus the load entry that keeps
// the Java VM for the platform calls.
#include "zge/JniHelper.h"

#include <jni.h>

// Weak, so that the application's own load entry takes its place once it exists; that one must
// hand the VM to zge::JniHelper as well.
extern "C" JNIEXPORT __attribute__((weak)) jint JNI_OnLoad(JavaVM* vm, void*)
{
    zge::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}
