#pragma once

// Every test source starts with these: the shared Qt headers, the test
// frameworks and readable gtest output for Qt values.
#include "cmake/QtPrecompiled.h"
#include "tests/support/QtPrinting.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
