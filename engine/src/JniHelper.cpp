/*
 * Finds static Java methods for native callers and cleans up after the call. A caller looks the
 * method up with getStaticMethodInfo(), makes string arguments with keep(), calls through info.env
 * and ends with finishCall(), which frees the references gathered on the way. setJavaVM() must
 * come first, or every lookup returns false.
 */
#include "zge/JniHelper.h"

#include "zge/Log.h"

namespace zge {

namespace {
JavaVM* g_vm = nullptr;
}

void JniHelper::setJavaVM(JavaVM* vm) { g_vm = vm; }

JavaVM* JniHelper::getJavaVM() { return g_vm; }

// A JNIEnv belongs to one thread, so it is fetched each time and not stored. A thread the VM does
// not know yet is attached here.
JNIEnv* JniHelper::getEnv()
{
    if (!g_vm)
        return nullptr;
    void* env = nullptr;
    jint rc = g_vm->GetEnv(&env, JNI_VERSION_1_4);
    if (rc == JNI_EDETACHED) {
        if (g_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
            logError("JniHelper: failed to attach the current thread to the Java VM");
            return nullptr;
        }
    } else if (rc != JNI_OK) {
        logError("JniHelper: failed to get the JNI environment (%d)", static_cast<int>(rc));
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature)
{
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env) {
        logDebug("JniHelper: no Java VM, %s.%s%s not called", className, methodName, signature);
        return false;
    }
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        logError("JniHelper: class %s not found", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        logError("JniHelper: static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniHelper::newStringUTF(JNIEnv* env, const std::string& text)
{
    return env ? env->NewStringUTF(text.c_str()) : nullptr;
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text)
{
    if (!env || !text)
        return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars)
        return std::string();
    // Copied before the release, which ends the life of chars.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring JniHelper::keep(LocalRefs& refs, const char* s)
{
    jstring str = refs.env->NewStringUTF(s);
    if (str)
        refs.refs.push_back(str);
    return str;
}

// Returns true when the Java method threw, not when it succeeded. classID is deleted and nulled,
// so another call needs a new lookup.
bool JniHelper::finishCall(JniMethodInfo& info, LocalRefs& refs, const char* methodName)
{
    bool threw = info.env->ExceptionCheck() == JNI_TRUE;
    if (threw) {
        info.env->ExceptionDescribe();
        info.env->ExceptionClear();
        logError("JniHelper: %s threw a Java exception", methodName);
    }
    for (jobject ref : refs.refs)
        info.env->DeleteLocalRef(ref);
    info.env->DeleteLocalRef(info.classID);
    info.classID = nullptr;
    return threw;
}

} // namespace zge
