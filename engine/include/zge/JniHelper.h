#ifndef ZGE_JNIHELPER_H
#define ZGE_JNIHELPER_H

#include <jni.h>

#include <string>
#include <type_traits>
#include <vector>

namespace zge {

/// One resolved static Java method, ready for env->CallStatic*Method.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

/// Calls from native code into the Java side of the application. The VM is handed over once, when
/// the Java side loads our library; without it (desktop, headless) every lookup fails quietly.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The current thread's environment, attaching the thread to the VM if needed; null without a VM.
    static JNIEnv* getEnv();

    /// Looks up a static method by class ("com/velmora/pay/NativeTools"), name and JNI signature.
    /// On failure logs the miss, clears the pending Java exception and returns false. On success the
    /// caller owns info.classID as a local reference.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    static jstring newStringUTF(JNIEnv* env, const std::string& text);
    static std::string jstringToString(JNIEnv* env, jstring text);

    /// Looks the method up and calls it; string arguments become new Java strings that are released
    /// after the call. Returns false when the method was not found (nothing was called).
    template <typename... Args>
    static bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     const Args&... args)
    {
        JniMethodInfo info;
        if (!getStaticMethodInfo(info, className, methodName, signature))
            return false;
        LocalRefs refs{info.env, {}};
        info.env->CallStaticVoidMethod(info.classID, info.methodID, convert(refs, args)...);
        finishCall(info, refs, methodName);
        return true;
    }

    /// As above for methods returning boolean; false when the method is missing or threw.
    template <typename... Args>
    static bool callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                        const Args&... args)
    {
        JniMethodInfo info;
        if (!getStaticMethodInfo(info, className, methodName, signature))
            return false;
        LocalRefs refs{info.env, {}};
        jboolean result = info.env->CallStaticBooleanMethod(info.classID, info.methodID, convert(refs, args)...);
        bool threw = finishCall(info, refs, methodName);
        return !threw && result == JNI_TRUE;
    }

private:
    struct LocalRefs {
        JNIEnv* env;
        std::vector<jobject> refs;
    };
    static jstring convert(LocalRefs& refs, const std::string& s) { return keep(refs, s.c_str()); }
    static jstring convert(LocalRefs& refs, const char* s) { return keep(refs, s ? s : ""); }
    static jboolean convert(LocalRefs&, bool b) { return b ? JNI_TRUE : JNI_FALSE; }
    template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
    static auto convert(LocalRefs&, T v)
    {
        // Varargs promote float to double and small integers to int, as the JNI expects.
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<jdouble>(v);
        else if constexpr (sizeof(T) > sizeof(jint))
            return static_cast<jlong>(v);
        else
            return static_cast<jint>(v);
    }
    static jstring keep(LocalRefs& refs, const char* s);
    /// Releases the call's local references and clears a Java exception; true when one was pending.
    static bool finishCall(JniMethodInfo& info, LocalRefs& refs, const char* methodName);
};

} // namespace zge

#endif
