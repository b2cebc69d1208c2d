// help: the help box's text, one line per output line (LF), as the release's read-me takes it.
#include <iostream>

#include "tools/kalvora-cli/commands.h"
#include "ui/help.h"

namespace kalvora::cli {

int runHelp(const Args& args) {
    if (!args.empty()) {
        std::cerr << "usage: kalvora-cli help\n";
        return 2;
    }
    std::string text = HelpText();
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;)
        text.replace(at, 2, "\n");
    std::cout << text << "\n";
    return 0;
}

}  // namespace kalvora::cli
