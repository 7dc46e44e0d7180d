// GoogleTest main for every test that makes widgets: one QApplication for the
// run, under the offscreen platform at 96 dpi (set by the test's environment).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
