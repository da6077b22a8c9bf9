// The Java VM of a bridge test program, and what the tests do with it.
//
// One VM per test process (ctest runs each test in a process of its own), created before the first test
// by a GoogleTest environment: the installed JDK's libjvm with the stub classes on the class path,
// -Xcheck:jni, and every line the VM prints captured. It then loads the game's library, the very file the
// test program links, from a class of the stubs' loader, so JNI_OnLoad runs and the stubs' natives bind
// in the code the test calls. BridgeTest fails a test after which the VM printed anything (a -Xcheck:jni
// warning above all) or left an exception pending.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace bridge {

JavaVM* Vm();
// The calling thread's env (the main thread is attached by the VM's creation).
JNIEnv* Env();
// Why the VM could not be made, or "".
const std::string& VmError();

// What the VM printed since the last clear.
std::string VmOutput();
void ClearVmOutput();

// A local reference to a new object of a stub class made with its no-argument constructor.
jobject New(const char* className);
// Calls a method of an object (a stub's native or Java method) by name and signature with the
// arguments as JNI takes them; fails the test when it throws.
void CallVoid(jobject object, const char* method, const char* signature, ...);
jobject CallObject(jobject object, const char* method, const char* signature, ...);
jint CallInt(jobject object, const char* method, const char* signature, ...);
jboolean CallBoolean(jobject object, const char* method, const char* signature, ...);
// Calls a static method of a class; fails the test when it throws.
void CallStaticVoid(const char* className, const char* method, const char* signature, ...);
jobject CallStaticObject(const char* className, const char* method, const char* signature, ...);
jint CallStaticInt(const char* className, const char* method, const char* signature, ...);
jboolean CallStaticBoolean(const char* className, const char* method, const char* signature, ...);

// A Java string from UTF-8 and back (through UTF-16).
jstring JavaText(const std::string& text);
std::string Text(jobject text);
// A String[] of the texts (a null entry for each nullptr).
jobjectArray JavaTexts(const std::vector<const char*>& texts);

// The stubs' call log (morvel.test.Calls).
namespace calls {
void Reset();
// One "Class.Method(arguments)" per line.
std::string Log();
int Count();
// Keys of the calls made without their object's monitor, one per line.
std::string WithoutMonitor();
void Answer(const std::string& key, const std::string& value);
void AnswerNull(const std::string& key);
void Fail(const std::string& key);
// The last string argument a stub received and its length in UTF-16 units.
std::string LastText();
int LastTextUnits();
// Local references to the thread and the object of the last call.
jobject LastThread();
jobject LastSelf();
bool IsAlive(jobject thread);
}  // namespace calls

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace bridge
