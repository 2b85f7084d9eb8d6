#pragma once

// Root of the program's polymorphic classes.
class Object {
public:
    virtual ~Object() = default;
};
