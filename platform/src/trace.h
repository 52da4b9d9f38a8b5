// The call trace as the exported entry points see it: one flag to test, and a formatter that is
// only reached while a hook is installed.
#pragma once

#include <GL/gl.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zp::detail {

extern std::atomic<bool> tracing;

// One argument as the formatter sees it; the kind letter (see gl_table.inc) decides the text.
struct TraceArg {
    enum class Type { integer, unsigned_integer, floating, pointer } type;
    int64_t i = 0;
    uint64_t u = 0;
    double f = 0;
    uintptr_t raw = 0;
};

void emit_trace(const char* name, const char* kinds, const TraceArg* args, size_t count);

template <typename T>
TraceArg trace_arg(T value) {
    TraceArg a{};
    if constexpr (std::is_pointer_v<T>) {
        a.type = TraceArg::Type::pointer;
        a.raw = reinterpret_cast<uintptr_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        a.type = TraceArg::Type::floating;
        a.f = value;
        if constexpr (sizeof(T) == 4) {
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            a.raw = bits;
        } else {
            uint64_t bits;
            std::memcpy(&bits, &value, 8);
            a.raw = bits;
        }
    } else if constexpr (std::is_signed_v<T>) {
        a.type = TraceArg::Type::integer;
        a.i = value;
        a.raw = static_cast<uintptr_t>(a.i);
    } else {
        a.type = TraceArg::Type::unsigned_integer;
        a.u = value;
        a.raw = static_cast<uintptr_t>(a.u);
    }
    return a;
}

// Written as `Tracer{"glBegin", "M"}(mode)`, so a table row's argument list can follow directly.
struct Tracer {
    const char* name;
    const char* kinds;
    template <typename... A>
    void operator()(A... args) const {
        const TraceArg list[sizeof...(A) + 1] = {trace_arg(args)...};
        emit_trace(name, kinds, list, sizeof...(A));
    }
};

// Compile-time check that a table row's kind letters fit its parameter types.
template <typename T>
constexpr bool kind_fits(char k) {
    switch (k) {
        case 'p':
            return std::is_pointer_v<T>;
        case 'E':
        case 'M':
        case 'F':
        case 'B':
        case 'C':
            return std::is_same_v<T, GLenum>;
        case 'b':
            return std::is_same_v<T, GLboolean>;
        case 'i':
            return std::is_integral_v<T> && std::is_signed_v<T>;
        case 'u':
            return std::is_integral_v<T> && std::is_unsigned_v<T>;
        case 'f':
            return std::is_floating_point_v<T>;
        default:
            return false;
    }
}

template <typename R, typename... A>
constexpr bool kinds_match(const char* kinds, R (*)(A...)) {
    size_t n = 0;
    while (kinds[n] != '\0') ++n;
    if (n != sizeof...(A)) return false;
    size_t i = 0;
    return (true && ... && kind_fits<A>(kinds[i++]));
}

}  // namespace zp::detail

#define ZP_TRACE(name, kinds, args)                                                   \
    do {                                                                              \
        if (__builtin_expect(zp::detail::tracing.load(std::memory_order_relaxed), 0)) \
            zp::detail::Tracer{#name, kinds} args;                                    \
    } while (0)
