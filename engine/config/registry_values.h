#pragma once
// The values of the configuration store: texts, numbers and lists (whose
// elements may be lists), and the conversions every getter applies.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/config/geometry.h"
#include "engine/config/strings.h"
#include "platform/crt/win_types.h"

class RegistryNode {
  public:
    RegistryNode() = default;
    explicit RegistryNode(String name) : name_(std::move(name)) {}
    RegistryNode(const RegistryNode&) = delete;
    RegistryNode& operator=(const RegistryNode&) = delete;
    virtual ~RegistryNode() = default;

    const String& Name() const { return name_; }
    void SetName(String name) { name_ = std::move(name); }

  private:
    String name_;
};

class RegistryValue : public RegistryNode {
  public:
    enum Kind { kString = 0, kNumber = 1, kList = 2 };
    virtual int Type() const = 0;
};

// Lists share their elements with whoever holds a copy of the element
// vector, so a copy handed to a caller stays valid when the store changes.
using RegistryValueList = std::vector<std::shared_ptr<const RegistryValue>>;

class RegistryString : public RegistryValue {
  public:
    explicit RegistryString(String text) : text_(std::move(text)) {}
    int Type() const override { return kString; }
    const String& Text() const { return text_; }

  private:
    String text_;
};

class RegistryNumber : public RegistryValue {
  public:
    explicit RegistryNumber(double value) : value_(value) {}
    int Type() const override { return kNumber; }
    double Value() const { return value_; }

  private:
    double value_;
};

class RegistryList : public RegistryValue {
  public:
    RegistryList() = default;
    explicit RegistryList(RegistryValueList elements) : elements_(std::move(elements)) {}
    int Type() const override { return kList; }
    const RegistryValueList& Elements() const { return elements_; }

  private:
    RegistryValueList elements_;
};

// Every list of the store owns its elements; with shared elements the one
// list class does so.
using RegistryOwnedList = RegistryList;

// A number truncated toward zero; values beyond the int range saturate and
// NaN gives 0 (a plain cast would be undefined there).
int TruncateToInt(double value);

// The conversions of a node a caller holds (typically a list element); a
// null node or a node of another kind gives the default.
String NodeAsString(const RegistryValue* node, const char* defaultText);
int NodeAsInt(const RegistryValue* node, int defaultValue);
double NodeAsDouble(const RegistryValue* node, double defaultValue);
RegistryValueList NodeAsList(const RegistryValue* node, const RegistryValueList& defaultList);
// A list of exactly two elements; an element that is no number keeps that
// coordinate of the default.
Point NodeAsPoint(const RegistryValue* node, Point defaultPoint);
// A list of exactly three elements, each cut to its low 8 bits, as
// R + G * 256 + B * 65536; an element that is no number keeps that channel.
COLORREF NodeAsColour(const RegistryValue* node, COLORREF defaultColour);

// Element i of a list, or null past its end; the element's value as each
// kind (the default past the end or for an element of another kind).
const RegistryValue* ListElement(const RegistryValueList& list, std::size_t i);
String ListText(const RegistryValueList& list, std::size_t i, const char* defaultText = "");
int ListInt(const RegistryValueList& list, std::size_t i, int defaultValue = 0);
double ListDouble(const RegistryValueList& list, std::size_t i, double defaultValue = 0.0);
RegistryValueList ListList(const RegistryValueList& list, std::size_t i);
Point ListPoint(const RegistryValueList& list, std::size_t i, Point defaultPoint = Point{0, 0});
