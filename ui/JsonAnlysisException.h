#pragma once

#include <stdexcept>
#include <string>

namespace rm {

// A configuration that cannot be read (missing, malformed, a repeated key).
class JsonAnlysisException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace rm
