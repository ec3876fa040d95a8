#pragma once
// Something that keeps content in a save file.
class IContentIO {
public:
    virtual ~IContentIO() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual void Clear() = 0;
};
