#pragma once
// SKELETON: the input engineer replaces this. The engine calls EndFrame after each frame.
namespace eng {
class Input {
public:
    void EndFrame() {}
};
}  // namespace eng
