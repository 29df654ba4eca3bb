// The host bridge over JNI: the app's consent reports reach the Java host activity.
// Built only into the Android library (and, for a compile check, into a desktop object
// library against a JDK's headers); desktop programs use DesktopHostBridge.
//
// FindClass on a thread that native code attached itself sees only the system class
// loader, not the app's, so it would not find the host activity from a worker or SDL's
// main thread. JNI_OnLoad runs on a Java thread with the app's loader: the activity's
// class and that loader are cached there, and later lookups go through them.
#if defined(__ANDROID__) || defined(ENG_JNI_BRIDGE)
#include <jni.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

// The host activity's class path comes from the app's build: JNI_OnLoad runs before the
// app can hand anything over, and the engine knows no class of its own.
#ifndef ENG_HOST_ACTIVITY
#error "the build names the host activity's class in ENG_HOST_ACTIVITY"
#endif

namespace eng {

class JniHostBridge : public HostBridge {
public:
    // Runs on the loading Java thread: everything looked up by name is looked up here.
    JniHostBridge(JavaVM* vm, JNIEnv* env, const char* hostClass) : vm_(vm) {
        jclass host = env->FindClass(hostClass);
        if (!host || clearException(env)) return;
        classes_[hostClass] = static_cast<jclass>(env->NewGlobalRef(host));
        jclass classClass = env->FindClass("java/lang/Class");
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        if (!classClass || !loaderClass || clearException(env)) return;
        jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (!getLoader || !loadClass_ || clearException(env)) return;
        jobject loader = env->CallObjectMethod(host, getLoader);
        if (loader && !clearException(env)) {
            loader_ = env->NewGlobalRef(loader);
            env->DeleteLocalRef(loader);
        }
        env->DeleteLocalRef(host);
        env->DeleteLocalRef(classClass);
        env->DeleteLocalRef(loaderClass);
    }

    ~JniHostBridge() override {
        if (JNIEnv* env = attach()) {
            for (jobject o : globals_) env->DeleteGlobalRef(o);
            for (auto& [name, cls] : classes_) env->DeleteGlobalRef(cls);
            if (loader_) env->DeleteGlobalRef(loader_);
        }
    }

    bool callStaticObjectMethod(const std::string& className, const std::string& method,
                                const std::string& signature, void** result) override {
        if (result) *result = nullptr;
        JNIEnv* env = attach();
        if (!env) return false;
        jclass cls = classNamed(env, className);
        if (!cls) return false;
        jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
        if (!id || clearException(env)) return false;
        jobject local = env->CallStaticObjectMethod(cls, id);
        if (clearException(env)) return false;
        if (local) {
            // A global reference outlives this call; the bridge frees it when destroyed.
            jobject global = env->NewGlobalRef(local);
            env->DeleteLocalRef(local);
            globals_.push_back(global);
            if (result) *result = global;
        }
        return true;
    }

    bool callVoidMethodBool(void* object, const std::string& method, const std::string& signature,
                            bool value) override {
        JNIEnv* env = attach();
        if (!env || !object) return false;
        jobject obj = static_cast<jobject>(object);
        jclass cls = env->GetObjectClass(obj);
        if (!cls) return false;
        jmethodID id = env->GetMethodID(cls, method.c_str(), signature.c_str());
        env->DeleteLocalRef(cls);
        if (!id || clearException(env)) return false;
        env->CallVoidMethod(obj, id, static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
        clearException(env);
        return true;
    }

private:
    JNIEnv* attach() {
        JNIEnv* env = nullptr;
        if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
        // The NDK's header takes JNIEnv**, the JDK's void**.
#ifdef __ANDROID__
        if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
        return env;
    }

    // The class cached at load time, or one the app's own loader finds (a class path set
    // at run time); never FindClass, which would search the wrong loader here.
    jclass classNamed(JNIEnv* env, const std::string& name) {
        if (auto it = classes_.find(name); it != classes_.end()) return it->second;
        if (!loader_ || !loadClass_) return nullptr;
        std::string dotted = name;
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        jstring jname = env->NewStringUTF(dotted.c_str());
        if (!jname) return nullptr;
        jobject local = env->CallObjectMethod(loader_, loadClass_, jname);
        env->DeleteLocalRef(jname);
        if (!local || clearException(env)) return nullptr;
        jclass global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        classes_[name] = global;
        return global;
    }

    // A failed lookup leaves a pending Java exception that must be cleared before the
    // next JNI call.
    static bool clearException(JNIEnv* env) {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        return true;
    }

    JavaVM* vm_;
    std::map<std::string, jclass> classes_;
    jobject loader_ = nullptr;
    jmethodID loadClass_ = nullptr;
    std::vector<jobject> globals_;
};

void installJniHostBridge(JavaVM* vm, JNIEnv* env) {
    HostBridge::set(std::make_unique<JniHostBridge>(vm, env, ENG_HOST_ACTIVITY));
}

}  // namespace eng

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    eng::installJniHostBridge(vm, env);
    return JNI_VERSION_1_6;
}
#endif
