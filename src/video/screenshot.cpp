#include "video/screenshot.h"

#include "core/machine.h"

namespace korvane {

bool WriteScreenshot(Machine& m, const std::string& path) { (void)m; (void)path; return false; }
std::string NextNumberedFile(const std::string& directory, const std::string& extension) { (void)directory; (void)extension; return ""; }

}  // namespace korvane
