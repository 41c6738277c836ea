#pragma once

// The class library's errors raised while loading pictures; their messages reach the player's error box
// unchanged, so the texts are fixed.

#include <stdexcept>
#include <string>

namespace platform {

// A picture or bitmap that the media library does not hold (or no library at all).
class EResNotFound : public std::runtime_error
{
public:
    explicit EResNotFound(const std::string& name)
        : std::runtime_error("Resource " + name + " not found")
    {}
};

// Picture data that cannot be decoded.
class EInvalidGraphic : public std::runtime_error
{
public:
    EInvalidGraphic()
        : std::runtime_error("Bitmap image is not valid")
    {}

protected:
    explicit EInvalidGraphic(const std::string& message)
        : std::runtime_error(message)
    {}
};

// A JPEG stream libjpeg refused; code is libjpeg's message code.
class EJPEGError : public EInvalidGraphic
{
public:
    explicit EJPEGError(int code)
        : EInvalidGraphic("JPEG error #" + std::to_string(code))
        , m_code(code)
    {}
    int code() const { return m_code; }

private:
    int m_code;
};

// A file that cannot be opened for reading.
class EFOpenError : public std::runtime_error
{
public:
    EFOpenError(const std::string& fileName, const std::string& reason)
        : std::runtime_error("Cannot open file \"" + fileName + "\". " + reason)
    {}
};

} // namespace platform
