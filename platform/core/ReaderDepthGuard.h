#pragma once

#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"

namespace nuv {

// Bounds the recursion of nested lists, collections, sub-objects and
// components, so that a crafted stream cannot exhaust the stack.
class TReader::DepthGuard {
public:
    explicit DepthGuard(TReader* reader) : reader_(reader) {
        if (reader_->depth_ >= kMaxStreamNesting) throw EReadError(SInvalidImage);
        ++reader_->depth_;
    }
    ~DepthGuard() { --reader_->depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    TReader* reader_;
};

} // namespace nuv
