// The names under which a running program is found on the session bus.
#include "core/remote/RemoteNames.h"

#include <gtest/gtest.h>

namespace {

// The bus name of a model: an element of a bus name holds only ASCII letters,
// digits, "_" and "-", and never starts with a digit.
TEST(RemoteNames, ServiceNameOfAModel)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("kestrova"), QStringLiteral("io.kestrova.kestrova")},
        {QStringLiteral("K100"), QStringLiteral("io.kestrova.K100")},
        {QStringLiteral("K-100_b"), QStringLiteral("io.kestrova.K-100_b")},
        {QStringLiteral("7E"), QStringLiteral("io.kestrova._7E")},
        {QStringLiteral("K.100"), QStringLiteral("io.kestrova.K_100")},
        {QStringLiteral("型番K"), QStringLiteral("io.kestrova.__K")},
        {QStringLiteral("K 1"), QStringLiteral("io.kestrova.K_1")},
        {QString(), QStringLiteral("io.kestrova._")},
    };
    for (const auto &[model, service] : cases)
        EXPECT_EQ(remote::serviceName(model), service) << model.toStdString();
}

} // namespace
