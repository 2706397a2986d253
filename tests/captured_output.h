// Runs a piece of the tool with its standard output and error sent to
// files, and hands back what it wrote.
#pragma once

#include <functional>
#include <string>

struct CapturedOutput {
    std::string out;
    std::string err;
};

CapturedOutput Capture(const std::function<void()>& body);
