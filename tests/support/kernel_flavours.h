// Running a test in every vector-kernel flavour the build and the processor have.
#pragma once

#include <ostream>
#include <vector>

#include "platform/base/simd/kernel_isa.h"

namespace squish::kernels {
// Test names and failure messages show the flavour by name.
inline void PrintTo(Isa isa, std::ostream* os) { *os << IsaName(isa); }
}  // namespace squish::kernels

namespace squish::test {

// Every kernel flavour this build and processor can run (scalar always).
inline std::vector<kernels::Isa> SupportedIsas() {
    std::vector<kernels::Isa> out;
    for (kernels::Isa isa : {kernels::Isa::Scalar, kernels::Isa::Sse2, kernels::Isa::Avx2})
        if (kernels::Supported(isa)) out.push_back(isa);
    return out;
}

// Selects a kernel flavour for one scope.
class ScopedIsa {
public:
    explicit ScopedIsa(kernels::Isa isa) : before_(kernels::ActiveIsa()) { kernels::SetActiveIsa(isa); }
    ~ScopedIsa() { kernels::SetActiveIsa(before_); }
    ScopedIsa(const ScopedIsa&) = delete;
    ScopedIsa& operator=(const ScopedIsa&) = delete;

private:
    kernels::Isa before_;
};

}  // namespace squish::test
