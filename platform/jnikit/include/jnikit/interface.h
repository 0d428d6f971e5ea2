// Bases of the interface bindings.
//
// JniJavaInterface is the class info of an interface that the app implements
// in Java: the Java interface class; the binding adds its method ids and a
// nested JavaProxy (deriving from JavaProxyHandle<JavaProxy> and from the
// native interface) that forwards each call to the Java object.
//
// JniCppInterface is the class info of an interface implemented natively and
// held by Java as <Interface>$CppProxy: the proxy class, its (J)V
// constructor and its nativeRef field. The binding adds one exported native
// per method; `call` is the body of those that call a void operation.
//
// Self is the binding class itself; JniClass<Self> holds its class info.
#pragma once

#include <jni.h>

#include <memory>
#include <tuple>
#include <typeindex>
#include <typeinfo>

#include "jnikit/class_registry.h"
#include "jnikit/env.h"
#include "jnikit/exception.h"
#include "jnikit/global_ref.h"
#include "jnikit/kit_classes.h"
#include "jnikit/proxy_cache.h"

namespace jnikit {

template <class I, class Self>
class JniJavaInterface {
 public:
  using CppType = std::shared_ptr<I>;
  using JniType = jobject;

  // Null gives an empty pointer; otherwise the JavaProxy of the Java object,
  // the same one while it is owned.
  static std::shared_ptr<I> to_native(JNIEnv* env, jobject j) {
    if (!j) return nullptr;
    using Proxy = typename Self::JavaProxy;
    auto cache = JavaProxyCache::get_base();
    auto proxy = cache->get(env, std::type_index(typeid(Proxy)), j, [j](JNIEnv*) {
      auto created = std::make_shared<Proxy>(j);
      jobject key = created->java_object();
      return JavaProxyCache::Created{created, key, std::weak_ptr<void>(created)};
    });
    return std::static_pointer_cast<Proxy>(proxy);
  }

  const GlobalRef<jclass> clazz;

 protected:
  explicit JniJavaInterface(const char* path) : clazz(jniFindClass(path)) {}

  jmethodID method(const char* name, const char* signature) const {
    return jniGetMethodID(clazz.get(), name, signature);
  }
};

template <class I, class Self>
class JniCppInterface {
 public:
  using CppType = std::shared_ptr<I>;
  using JniType = jobject;
  using Handle = CppProxyHandle<I>;

  // Null, or an object that is not exactly the CppProxy class, gives an
  // empty pointer; a CppProxy gives its own native object back.
  static std::shared_ptr<I> to_native(JNIEnv* env, jobject j) {
    if (!j) return nullptr;
    const auto& info = JniClass<Self>::get();
    LocalRef<jclass> object_class(env, env->GetObjectClass(j));
    if (!env->IsSameObject(object_class.get(), info.cpp_proxy_class.get())) return nullptr;
    const jlong ref = env->GetLongField(j, info.native_ref_field);
    jniExceptionCheck(env);
    JNIKIT_ASSERT(env, ref != 0);
    return Handle::from_jlong(ref)->get();
  }

  // An empty pointer gives null; otherwise the CppProxy of the native
  // object, the same one while it is reachable from Java.
  static LocalRef<jobject> to_java(JNIEnv* env, const std::shared_ptr<I>& object) {
    if (!object) return {};
    const auto& info = JniClass<Self>::get();
    auto cache = CppProxyCache::get_base();
    // Made before the cache's mutex is taken, and released after it when
    // unused, so the native object never loses an owner under the mutex.
    auto handle = std::make_unique<Handle>(cache, object);
    bool adopted = false;
    auto proxy = cache->get(env, type(), object.get(), [&](JNIEnv* e) {
      LocalRef<jobject> created(e, e->NewObject(info.cpp_proxy_class.get(),
                                                info.cpp_proxy_constructor, handle->to_jlong()));
      jniExceptionCheck(e);
      const auto& weak_info = JniClass<WeakReferenceJniInfo>::get();
      LocalRef<jobject> weak_ref(
          e, e->NewObject(weak_info.clazz.get(), weak_info.constructor, created.get()));
      if (!weak_ref) e->ExceptionClear();
      JNIKIT_ASSERT(e, weak_ref);
      GlobalRef<jobject> entry(e, weak_ref.get());
      adopted = true;
      return CppProxyCache::Created{std::move(created), object.get(), std::move(entry)};
    });
    if (adopted) handle.release();
    return proxy;
  }

  // The native object behind nativeRef; 0 is a kit assertion.
  static I& from_ref(JNIEnv* env, jlong ref) {
    JNIKIT_ASSERT(env, ref != 0);
    return *Handle::from_jlong(ref)->get();
  }

  // The body of an exported native that calls one void operation: finds the
  // native object behind `ref`, converts the Java arguments with the
  // marshallers Ms, one per parameter and in order, then calls `operation`
  // with them. A failed conversion or an exception of the operation leaves
  // a pending Java exception, and nothing after it runs. For example
  //   NativeLogger::call<jnikit::String>(env, ref, &Logger::d, j_message);
  template <class... Ms, class... Params>
  static void call(JNIEnv* env, jlong ref, void (I::*operation)(Params...),
                   typename Ms::JniType... j_args) {
    static_assert(sizeof...(Ms) == sizeof...(Params), "one marshaller per parameter");
    try {
      I& object = from_ref(env, ref);
      // A braced list runs its conversions left to right.
      std::tuple<typename Ms::CppType...> args{Ms::to_native(env, j_args)...};
      std::apply([&](auto&... arg) { (object.*operation)(arg...); }, args);
    }
    JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(env, )
  }

  // nativeDestroy of the CppProxy `thiz`: drops the cache entry when it no
  // longer yields a live proxy or yields `thiz` itself (a newer proxy's
  // entry stays), then deletes the handle, after the cache's mutex.
  static void destroy(JNIEnv* env, jobject thiz, jlong ref) noexcept {
    if (ref == 0) return;
    Handle* handle = Handle::from_jlong(ref);
    if (handle->get()) {
      handle->cache()->remove_if(env, type(), handle->get().get(),
                                 [thiz](JNIEnv* e, const GlobalRef<jobject>& entry) {
                                   auto target = JniCppProxyCacheTraits::lock(e, entry);
                                   return !target || e->IsSameObject(target.get(), thiz);
                                 });
    }
    delete handle;
  }

  const GlobalRef<jclass> cpp_proxy_class;
  const jmethodID cpp_proxy_constructor;
  const jfieldID native_ref_field;

 protected:
  explicit JniCppInterface(const char* cpp_proxy_path)
      : cpp_proxy_class(jniFindClass(cpp_proxy_path)),
        cpp_proxy_constructor(jniGetMethodID(cpp_proxy_class.get(), "<init>", "(J)V")),
        native_ref_field(jniGetFieldID(cpp_proxy_class.get(), "nativeRef", "J")) {}

 private:
  static std::type_index type() { return std::type_index(typeid(std::shared_ptr<I>)); }
};

}  // namespace jnikit
