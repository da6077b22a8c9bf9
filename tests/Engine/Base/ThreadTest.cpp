// The GL thread: the marked thread passes the check, others fail it, and moving the mark to another
// thread takes it from a thread that had already passed (however often it passed before).
#include <gtest/gtest.h>

#include <thread>

#include "Engine/Base/Thread.h"

using namespace engine;

namespace {

bool onOtherThread(void (*body)()) {
    bool result = false;
    std::thread worker([&] {
        if (body) body();
        result = isGLThread();
    });
    worker.join();
    return result;
}

}  // namespace

TEST(ThreadTest, TheMarkedThreadIsTheGLThreadUntilTheMarkMoves) {
    markGLThread();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(isGLThread());
        ENGINE_ASSERT_GL_THREAD();  // passes, and is remembered
    }
    EXPECT_FALSE(onOtherThread(nullptr));
    // A thread that marks itself is the GL thread from then on ...
    EXPECT_TRUE(onOtherThread([] { markGLThread(); }));
    // ... and this one, which had passed before, no longer is, for the assert nor the question.
    EXPECT_FALSE(isGLThread());
    EXPECT_FALSE(isGLThread());
    markGLThread();
    EXPECT_TRUE(isGLThread());
    EXPECT_FALSE(onOtherThread(nullptr));
}

TEST(ThreadDeathTest, TheCheckFailsOnAThreadThatLostTheMark) {
    markGLThread();
    ENGINE_ASSERT_GL_THREAD();
    EXPECT_DEATH(
        {
            std::thread worker([] { markGLThread(); });
            worker.join();
            ENGINE_ASSERT_GL_THREAD();
        },
        "called off the GL thread");
    EXPECT_DEATH(
        {
            std::thread worker([] { ENGINE_ASSERT_GL_THREAD(); });
            worker.join();
        },
        "called off the GL thread");
}
