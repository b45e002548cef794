// Calls by name and signature: the arguments checked against the signature, each call in a
// local frame of its own, Java exceptions turned into error lines.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/java/java.h"

namespace engine::java {

namespace detail {

namespace {

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character. For E2 82 AC, E2 >> 4 is 14, so two follow, and cp grows from 2 to 0x82
    // to 0x20AC.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // A sequence cut off by the end of the text fails here, before its missing bytes are read.
    bool ok = extra >= 0 && i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs this length. C0 80 would decode to 0, below 0x80, and is
    // refused.
    const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : extra == 3 ? 0x10000 : 0;
    if (cp < least) ok = false;  // overlong forms
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(u'\uFFFD');
      // Only one byte is skipped, so a good character right after a broken lead survives. An
      // encoded surrogate such as ED A0 80 therefore becomes three U+FFFD.
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
      // lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which ToUtf8 ensures. U+00E9 becomes
// C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The parameter letters of a JNI method signature (I J Z F D B C S, L for references) and
// its return letter; false when the signature is malformed.
bool ParseSignature(std::string_view sig, std::string& params, char& ret) {
  // "([ILjava/lang/String;J)V" gives params "LLJ" and ret 'V'. When the result is false, params
  // may be partly filled.
  if (sig.empty() || sig[0] != '(') return false;
  size_t i = 1;
  // Reads one type at i and steps past it. An array of anything counts as a reference, so its
  // letter is 'L'.
  auto one = [&](char& letter) {
    size_t start = i;
    while (i < sig.size() && sig[i] == '[') ++i;
    if (i >= sig.size()) return false;
    if (sig[i] == 'L') {
      const size_t end = sig.find(';', i);
      if (end == std::string_view::npos) return false;
      i = end + 1;
      letter = 'L';
      return true;
    }
    if (std::string_view("IJZFDBCSV").find(sig[i]) == std::string_view::npos) return false;
    letter = i > start ? 'L' : sig[i];
    ++i;
    return true;
  };
  params.clear();
  while (i < sig.size() && sig[i] != ')') {
    char letter;
    // The helper accepts V because a return type may be void; a parameter may not.
    if (!one(letter) || letter == 'V') return false;
    params.push_back(letter);
  }
  if (i >= sig.size()) return false;
  ++i;
  // Text left over after the return type makes the signature malformed.
  if (!one(ret) || i != sig.size()) return false;
  return true;
}

std::string Describe(JNIEnv* env, jobject target, jclass cls, const char* method, const char* signature) {
  // Makes JNI calls, so no exception may be pending here. An instance is named by its runtime
  // class, which may be a subclass of the one declaring the method.
  std::string owner;
  if (target) {
    jclass c = env->GetObjectClass(target);
    owner = ClassNameOf(env, c);
  } else if (cls) {
    owner = ClassNameOf(env, cls);
  }
  return owner + "." + method + signature;
}

}  // namespace

// ---- texts ----

std::string ToUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  // The region is copied as UTF-16 units because JNI's UTF functions use modified UTF-8, which
  // encodes U+0000 and characters beyond U+FFFF differently.
  const jsize n = env->GetStringLength(s);
  std::u16string units(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // A high and a low half are joined: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
    // extra step of i then passes the low half.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string ClassNameOf(JNIEnv* env, jclass cls) {
  if (!cls) return {};
  // Asks Java itself through Class.getName. Any failure is cleared and answered with "?", so that
  // building an error line does not leave a new exception behind.
  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getName = classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
  if (!getName) {
    env->ExceptionClear();
    return "?";
  }
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, getName));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "?";
  }
  std::string out = ToUtf8(env, name);
  env->DeleteLocalRef(name);
  env->DeleteLocalRef(classClass);
  return out;
}

void LogNoVm(const char* method) { Log::Error(std::string("Java: no JVM for the call of ") + method); }

// ---- arguments ----

Arg MakeArg(JNIEnv*, int v) { Arg a{'I', {}}; a.value.i = v; return a; }
// Invoke compares these letters exactly and nothing is widened: an int given for a J parameter is
// refused. No overload makes B, C or S, so methods taking a byte, char or short cannot be called
// this way.
Arg MakeArg(JNIEnv*, int64_t v) { Arg a{'J', {}}; a.value.j = v; return a; }
Arg MakeArg(JNIEnv*, bool v) { Arg a{'Z', {}}; a.value.z = v ? JNI_TRUE : JNI_FALSE; return a; }
Arg MakeArg(JNIEnv*, float v) { Arg a{'F', {}}; a.value.f = v; return a; }
Arg MakeArg(JNIEnv*, double v) { Arg a{'D', {}}; a.value.d = v; return a; }
Arg MakeArg(JNIEnv* env, std::string_view v) {
  // The length is passed along, so a zero character inside the text survives. The new string is a
  // local reference, freed with the frame that CallOn opened.
  const std::u16string units = ToUtf16(v);
  Arg a{'L', {}};
  a.value.l = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  return a;
}
Arg MakeArg(JNIEnv* env, const std::string& v) { return MakeArg(env, std::string_view(v)); }
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and beats one to string_view. A null pointer becomes an empty text, not a
// Java null.
Arg MakeArg(JNIEnv* env, const char* v) { return MakeArg(env, std::string_view(v ? v : "")); }
// Borrows the Object's global reference, so the Object must outlive the call. A null Object passes
// a Java null.
Arg MakeArg(JNIEnv*, const Object& v) { Arg a{'L', {}}; a.value.l = v.Get(); return a; }
Arg MakeArg(JNIEnv*, const Class& v) { Arg a{'L', {}}; a.value.l = v.Get(); return a; }

// ---- frames ----

LocalFrame::LocalFrame(JNIEnv* env) : env_(env), ok_(env->PushLocalFrame(16) == 0) {
  // A failed push leaves an OutOfMemoryError pending, which would forbid further JNI calls. The 16
  // is a guaranteed capacity, not a limit.
  if (!ok_) {
    env_->ExceptionClear();
    Log::Error("Java: no room for a local frame");
  }
}

LocalFrame::~LocalFrame() {
  // Popping after a failed push would close the caller's frame instead. No reference is carried
  // out, so results must be converted while the frame is open, as CallOn does.
  if (ok_) env_->PopLocalFrame(nullptr);
}

// ---- the call ----

bool TakeException(JNIEnv* env, const std::function<std::string()>& where) {
  // The place is passed as a function so that the text, which can cost JNI calls itself, is built
  // only when something was thrown, and only after the exception is cleared.
  if (!env->ExceptionCheck()) return false;
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();  // before anything else: no JNI call is allowed while it is pending
  std::string text = "?";
  if (jclass c = env->GetObjectClass(thrown)) {
    if (jmethodID toString = env->GetMethodID(c, "toString", "()Ljava/lang/String;")) {
      auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
      // toString is Java code and may throw in turn; the text then stays "?".
      if (env->ExceptionCheck()) env->ExceptionClear();
      else text = ToUtf8(env, s);
      env->DeleteLocalRef(s);
    } else {
      env->ExceptionClear();
    }
    env->DeleteLocalRef(c);
  }
  env->DeleteLocalRef(thrown);
  Log::Error("Java exception in " + where() + ": " + text);
  return true;
}

bool TakeException(JNIEnv* env, const std::string& where) {
  return TakeException(env, [&] { return where; });
}

// Checks everything it can against the signature before touching the method, because JNI reads the
// jvalue array by the method's own types without checking. Every failure returns a Result with ok
// false, which Convert turns into the default value.
Result Invoke(JNIEnv* env, jobject target, jclass cls, const char* method, const char* signature, char resultKind,
              const std::vector<Arg>& args) {
  Result r;
  const bool constructor = std::string_view(method) == "<init>";
  auto fail = [&](const std::string& why) {
    Log::Error("Java: " + Describe(env, target, cls, method, signature) + ": " + why);
    return r;
  };
  // A Class that was not found arrives here as a null cls.
  if (!target && !cls) return fail("called on a null object");
  std::string params;
  char ret = 0;
  if (!ParseSignature(signature, params, ret)) return fail("not a method signature");
  if (params.size() != args.size())
    return fail("takes " + std::to_string(params.size()) + " arguments, given " + std::to_string(args.size()));
  for (size_t i = 0; i < args.size(); ++i)
    if (params[i] != args[i].kind)
      return fail(std::string("argument ") + std::to_string(i + 1) + " is '" + args[i].kind + "', the method wants '" +
                  params[i] + "'");
  const std::string_view sig(signature);
  const bool wantsString = resultKind == 'T';
  // A constructor must be declared void although its caller reads an object. 'T' accepts exactly
  // String, while 'L' accepts any reference. Other kinds must match, so a method returning int
  // cannot be called as void.
  if (constructor ? ret != 'V' : wantsString ? !sig.ends_with(")Ljava/lang/String;") : ret != resultKind)
    return fail(std::string("its result does not read as '") + resultKind + "'");

  jclass owner = target ? env->GetObjectClass(target) : cls;
  jmethodID id = target ? env->GetMethodID(owner, method, signature) : constructor ? env->GetMethodID(owner, method, signature)
                                                                                 : env->GetStaticMethodID(owner, method, signature);
  if (!id) {
    // A failed lookup leaves a Java error pending, and fail makes JNI calls to describe the
    // method.
    env->ExceptionClear();
    return fail("no such method");
  }
  std::vector<jvalue> values;
  values.reserve(args.size());
  for (const Arg& arg : args) values.push_back(arg.value);
  const jvalue* a = values.empty() ? nullptr : values.data();

  if (constructor) {
    r.value.l = env->NewObjectA(owner, id, a);
  } else if (target) {
    // Chosen by the signature's letter, in which String results are already 'L' and so take the
    // default branch.
    switch (ret) {
      case 'V': env->CallVoidMethodA(target, id, a); break;
      case 'Z': r.value.z = env->CallBooleanMethodA(target, id, a); break;
      case 'I': r.value.i = env->CallIntMethodA(target, id, a); break;
      case 'J': r.value.j = env->CallLongMethodA(target, id, a); break;
      case 'F': r.value.f = env->CallFloatMethodA(target, id, a); break;
      case 'D': r.value.d = env->CallDoubleMethodA(target, id, a); break;
      default: r.value.l = env->CallObjectMethodA(target, id, a); break;
    }
  } else {
    switch (ret) {
      case 'V': env->CallStaticVoidMethodA(owner, id, a); break;
      case 'Z': r.value.z = env->CallStaticBooleanMethodA(owner, id, a); break;
      case 'I': r.value.i = env->CallStaticIntMethodA(owner, id, a); break;
      case 'J': r.value.j = env->CallStaticLongMethodA(owner, id, a); break;
      case 'F': r.value.f = env->CallStaticFloatMethodA(owner, id, a); break;
      case 'D': r.value.d = env->CallStaticDoubleMethodA(owner, id, a); break;
      default: r.value.l = env->CallStaticObjectMethodA(owner, id, a); break;
    }
  }
  if (TakeException(env, [&] { return Describe(env, target, cls, method, signature); })) {
    // After an exception the returned value means nothing, so it is dropped.
    r = Result{};
    return r;
  }
  // A Java null is a success too; Convert makes it a null Object or an empty string.
  r.ok = true;
  return r;
}

}  // namespace detail

// ---- Object ----

Object::Global::~Global() {
  // Env attaches the thread if needed, so the last copy may go away on any thread.
  if (JNIEnv* env = Env()) env->DeleteGlobalRef(object);
}

Object Object::FromLocal(JNIEnv* env, jobject local) {
  Object o;
  if (!env || !local) return o;
  // The local reference dies with its frame and is valid on one thread only; the global one has
  // neither limit. If it cannot be made, the Object stays null.
  jobject global = env->NewGlobalRef(local);
  if (global) o.ref_ = std::make_shared<Global>(global);
  return o;
}

std::string Object::ClassName() const {
  JNIEnv* env = Env();
  if (!env || IsNull()) return {};
  detail::LocalFrame frame(env);
  return frame.Ok() ? detail::ClassNameOf(env, env->GetObjectClass(Get())) : std::string();
}

std::string Object::ToString() const {
  // Tested here because Invoke would log a call on null as an error.
  if (IsNull()) return {};
  return Call<std::string>("toString", "()Ljava/lang/String;");
}

// ---- Class ----

Class Class::Find(std::string_view name, const Object& context) { return Lookup(name, context, true); }

Class Class::FindIfPresent(std::string_view name, const Object& context) { return Lookup(name, context, false); }

Class Class::Lookup(std::string_view name, const Object& context, bool logMissing) {
  Class c;
  std::string dotted(name);
  for (char& ch : dotted)
    if (ch == '/') ch = '.';
  // Set before anything can fail, so Name() also works for a class that was not found.
  c.name_ = dotted;
  JNIEnv* env = Env();
  if (!env) {
    detail::LogNoVm("Class.forName");
    return c;
  }
  detail::LocalFrame frame(env);
  if (!frame.Ok()) return c;
  // True when the lookup threw; the exception is cleared either way, and logMissing decides only
  // whether it is reported.
  auto missing = [&](const std::string& where) {
    if (logMissing) return detail::TakeException(env, where);
    const bool thrown = env->ExceptionCheck();
    env->ExceptionClear();
    return thrown;
  };
  jobject found = nullptr;
  if (!context.IsNull()) {
    // Through the context object's loader: on a phone, native threads see only the system
    // classes otherwise.
    jclass contextClass = env->GetObjectClass(context.Get());
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallObjectMethod(contextClass, getLoader);
    // Java gives a null loader for classes of the bootstrap loader, hence the second test.
    if (!detail::TakeException(env, "Class.getClassLoader") && loader) {
      jclass loaderClass = env->FindClass("java/lang/ClassLoader");
      jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
      detail::Arg arg = detail::MakeArg(env, std::string_view(dotted));
      // loadClass takes the dotted name, "a.b.C", whereas FindClass below takes "a/b/C".
      found = env->CallObjectMethod(loader, loadClass, arg.value.l);
      if (missing("ClassLoader.loadClass(" + dotted + ")")) found = nullptr;
    }
  } else {
    std::string slashed(name);
    for (char& ch : slashed)
      if (ch == '.') ch = '/';
    found = env->FindClass(slashed.c_str());
    if (missing("FindClass(" + dotted + ")")) found = nullptr;
  }
  // Must happen before the frame closes and frees the local reference.
  if (found) c.object_ = Object::FromLocal(env, found);
  return c;
}

// The signature must name a reference type, since the value is read as an object. A field that
// holds null gives a null Object without an error line.
Object Class::GetStaticObjectField(const char* field, const char* signature) const {
  JNIEnv* env = Env();
  if (!env) {
    detail::LogNoVm(field);
    return {};
  }
  if (IsNull()) {
    Log::Error(std::string("Java: static field ") + field + " of a class that was not found");
    return {};
  }
  detail::LocalFrame frame(env);
  if (!frame.Ok()) return {};
  jfieldID id = env->GetStaticFieldID(Get(), field, signature);
  if (!id) {
    // Cleared before logging: the lookup throws for an unknown field, and also when the class's
    // static initializer fails.
    env->ExceptionClear();
    Log::Error("Java: " + name_ + " has no static field " + field + " " + signature);
    return {};
  }
  jobject value = env->GetStaticObjectField(Get(), id);
  if (detail::TakeException(env, name_ + "." + field)) return {};
  return Object::FromLocal(env, value);
}

}  // namespace engine::java
