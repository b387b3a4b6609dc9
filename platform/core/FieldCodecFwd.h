#pragma once
// What the header of a field type says about reading it from scenes, without
// JSON (component headers include these headers, and JSON is most of a
// file's compile time). FieldCodec<T> itself is in FieldCodec.h:
//   - an enum read by name gives EnumNames<E> next to it, which FieldCodec.h
//     turns into its codec;
//   - another type declares `template <> struct FieldCodec<T>;` here and
//     defines it in a codec header that the .cpp files reflecting such a
//     field include (without it they fail to compile, never read it wrong).

#include <string_view>

namespace vt {

template <class T, class = void> struct FieldCodec;
class ResolveContext;

template <class E> struct EnumName {
    E value;
    std::string_view name;
};

// Specialise as
//   template <> struct EnumNames<FillMethod> {
//       static constexpr const char* typeName = "fillMethod";   // in dumps
//       static constexpr const char* what = "a fill method";    // in errors
//       static constexpr EnumName<FillMethod> names[] = {{FillMethod::Horizontal, "horizontal"}, ...};
//   };
// The field is written as its name and read as its name or its number.
template <class E> struct EnumNames;

}  // namespace vt
