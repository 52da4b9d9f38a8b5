// Strings, option values, options and option tables.
#include "reviv/options.h"

#include <cstring>

// A null source becomes the empty text.
HT_String_Data::HT_String_Data(const char* source) : text(source ? source : "") {}

HT_String_Data* HT_String_Data::copy() const {
    return new HT_String_Data(text.c_str());
}

HT_String::HT_String(const char* text) : HT_Handle(new HT_String_Data(text)) {}

const char* HT_String::c_str() const {
    return data ? data->text.c_str() : "";
}

bool HT_String::operator==(const HT_String& other) const {
    return std::strcmp(c_str(), other.c_str()) == 0;
}

// data points at the record's own storage, and is_pointer tells readers which member of it was
// written.
HT_Option_Value::HT_Option_Value(bool value) : data(&storage), is_pointer(false) {
    storage.flag = value;
}

HT_Option_Value::HT_Option_Value(const void* value) : data(&storage), is_pointer(true) {
    storage.pointer = value;
}

// the copy's data points at its own storage
HT_Option_Value::HT_Option_Value(const HT_Option_Value& other)
    : HT_Counted(other), data(&storage), is_pointer(other.is_pointer), storage(other.storage) {}

HT_Option_Value* HT_Option_Value::copy() const {
    return new HT_Option_Value(*this);
}

namespace {

// Takes a reference and hands the pointer back, so an initializer can store and count in one
// expression. Null passes through uncounted.
template <class T>
T* referenced(T* record) {
    if (record) HT_Add_Reference(record);
    return record;
}

}  // namespace

// The name record is shared with the caller's string, while the value record is new. If its
// allocation yields null, value stays null and reads as false or as a null pointer.
HT_Option::HT_Option(const HT_String& name_, int scope_, bool value_)
    : name(referenced(name_.data)), value(referenced(new HT_Option_Value(value_))), scope(scope_) {}

HT_Option::HT_Option(const HT_String& name_, int scope_, const void* value_)
    : name(referenced(name_.data)), value(referenced(new HT_Option_Value(value_))), scope(scope_) {}

// Both options share the same name and value records, each holding its own references.
HT_Option::HT_Option(const HT_Option& other)
    : name(referenced(other.name)), value(referenced(other.value)), scope(other.scope) {}

HT_Option& HT_Option::operator=(const HT_Option& other) {
    // The new references are taken before the old ones are released. In a self-assignment the
    // count goes 1, 2, 1; releasing first would reach 0 and delete the record about to be stored.
    HT_String_Data* new_name = referenced(other.name);
    HT_Option_Value* new_value = referenced(other.value);
    HT_Release(name);
    HT_Release(value);
    name = new_name;
    value = new_value;
    scope = other.scope;
    return *this;
}

HT_Option::~HT_Option() {
    HT_Release(value);
    HT_Release(name);
}

const char* HT_Option::name_text() const {
    return name ? name->text.c_str() : "";
}

// A missing value, or one that holds a pointer, reads as false.
bool HT_Option::bool_value() const {
    return value && !value->is_pointer && *static_cast<const bool*>(value->data);
}

// A missing value, or one that holds a flag, reads as null.
const void* HT_Option::pointer_value() const {
    return value && value->is_pointer ? *static_cast<const void* const*>(value->data) : nullptr;
}

HT_Option_Table::~HT_Option_Table() {
    for (HT_Option* option : entries_) delete option;
}

// The table keeps a copy of its own and one entry per name. A known name is overwritten in place,
// so a pointer obtained from find stays valid and sees the new value.
void HT_Option_Table::add(const HT_Option& option) {
    if (HT_Option* present = find(option.name_text())) {
        *present = option;
        return;
    }
    entries_.push_back(new HT_Option(option));
}

HT_Option* HT_Option_Table::find(const HT_String& name) const {
    return find(name.c_str());
}

// Linear search with an exact, case-sensitive comparison; null means no entry has that name.
HT_Option* HT_Option_Table::find(const char* name) const {
    for (HT_Option* option : entries_)
        if (std::strcmp(option->name_text(), name) == 0) return option;
    return nullptr;
}

int HT_Option_Table::count() const {
    return static_cast<int>(entries_.size());
}

HT_Option* HT_Option_Table::at(int index) const {
    return index >= 0 && index < count() ? entries_[index] : nullptr;
}
