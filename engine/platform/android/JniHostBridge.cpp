// The host bridge over JNI: the app's consent reports reach the Java host activity.
// Built only into the Android library; desktop builds use DesktopHostBridge.
#ifdef __ANDROID__
#include <jni.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace eng {

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}

    ~JniHostBridge() override {
        if (JNIEnv* env = attach()) {
            for (jobject o : globals_) env->DeleteGlobalRef(o);
        }
    }

    bool callStaticObjectMethod(const std::string& className, const std::string& method,
                                const std::string& signature, void** result) override {
        if (result) *result = nullptr;
        JNIEnv* env = attach();
        if (!env) return false;
        jclass cls = env->FindClass(className.c_str());
        if (!cls || clearException(env)) return false;
        jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
        if (!id || clearException(env)) {
            env->DeleteLocalRef(cls);
            return false;
        }
        jobject local = env->CallStaticObjectMethod(cls, id);
        env->DeleteLocalRef(cls);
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
        if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
        return env;
    }
    // A failed lookup leaves a pending Java exception that must be cleared before the
    // next JNI call.
    static bool clearException(JNIEnv* env) {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        return true;
    }

    JavaVM* vm_;
    std::vector<jobject> globals_;
};

void installJniHostBridge(JavaVM* vm) { HostBridge::set(std::make_unique<JniHostBridge>(vm)); }

}  // namespace eng

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    eng::installJniHostBridge(vm);
    return JNI_VERSION_1_6;
}
#endif
