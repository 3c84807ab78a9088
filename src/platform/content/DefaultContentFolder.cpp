#include "platform/content/DefaultContentFolder.h"

namespace platform {

std::string DefaultContentFolder() {
    // Set by the build for this file alone, so moving the build tree rebuilds one file.
    return CRASHROADS_CONTENT_DIR;
}

}  // namespace platform
