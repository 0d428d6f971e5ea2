// The JavaProxy of Reachability: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_reachability.h"

#include "engine_foundation_jni/native_reachability_callback.h"
#include "engine_foundation_jni/native_reachability_event.h"
#include "engine_foundation_jni/native_unique_object_identifier.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Connects native code to a Java reachability service. Registration passes an event, a callback
// and an identifier, and removal passes only the identifier, so the identifier is what ties the
// two calls together. Every method converts its arguments, calls Java and then checks for an
// exception.
JNIKIT_REGISTER_CLASS(NativeReachability);
JNIKIT_REGISTER_CLASS(NativeReachabilityCallback);
JNIKIT_REGISTER_CLASS(NativeReachabilityEvent);
JNIKIT_REGISTER_CLASS(NativeUniqueObjectIdentifier);

void NativeReachability::JavaProxy::register_for_event_if_necessary(
    ::engine_foundation_gen::reachability_event event,
    const std::shared_ptr<::engine_foundation_gen::ReachabilityCallback>& callback,
    const std::shared_ptr<::engine_foundation_gen::UniqueObjectIdentifier>& identifier) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeReachability>::get();
  // An enum value with no Java constant at that ordinal throws here, before the service is called.
  auto j_event = NativeReachabilityEvent::to_java(env, event);
  auto j_callback = NativeReachabilityCallback::to_java(env, callback);
  auto j_identifier = NativeUniqueObjectIdentifier::to_java(env, identifier);
  // The argument order must match the Java method's signature, because a varargs call is not
  // checked by the compiler.
  env->CallVoidMethod(java_object(), data.method_register_for_event_if_necessary, j_event.get(),
                      j_callback.get(), j_identifier.get());
  ::jnikit::jniExceptionCheck(env);
}

void NativeReachability::JavaProxy::unregister_from_event(
    const std::shared_ptr<::engine_foundation_gen::UniqueObjectIdentifier>& identifier) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeReachability>::get();
  // Gives the same Java object as registration did while that proxy is alive, so the service can
  // match the two by identity.
  auto j_identifier = NativeUniqueObjectIdentifier::to_java(env, identifier);
  env->CallVoidMethod(java_object(), data.method_unregister_from_event, j_identifier.get());
  ::jnikit::jniExceptionCheck(env);
}

bool NativeReachability::JavaProxy::is_reachability_supported() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeReachability>::get();
  jboolean j_result = env->CallBooleanMethod(java_object(), data.method_is_reachability_supported);
  ::jnikit::jniExceptionCheck(env);
  // Reached only when Java returned normally; an exception is not reported as false.
  return ::jnikit::Bool::to_native(env, j_result);
}

}  // namespace jnikit_generated
