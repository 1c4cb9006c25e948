/*
 * Turns a program's parameter text into its arguments in two passes. TeileParameter cuts the text
 * with two flags, one for being inside quotes and one for having begun an argument;
 * ProgrammArgumente then rebuilds each argument with the placeholders filled in.
 */
#include "common/argumente.h"

namespace klav {

std::vector<std::string> TeileParameter(const std::string& text) {
    std::vector<std::string> argumente;
    std::string aktuell;
    bool inArgument = false, inAnfuehrung = false;
    for (char c : text) {
        if (c == '"') {
            inAnfuehrung = !inAnfuehrung;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !inAnfuehrung) {
            if (inArgument) argumente.push_back(aktuell);
            aktuell.clear();
            inArgument = false;
        } else {
            aktuell += c;
            inArgument = true;
        }
    }
    // An unclosed quote is no error: what follows it, blanks included, ends up in this last
    // argument.
    if (inArgument) argumente.push_back(aktuell);
    return argumente;
}

std::vector<std::string> ProgrammArgumente(const std::string& parameter, const std::string& datei,
                                           const std::string& texDir) {
    std::vector<std::string> argumente = TeileParameter(parameter);
    bool dateiEingesetzt = false;
    for (std::string& arg : argumente) {
        std::string neu;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] == '%' && i + 1 < arg.size()) {
                if (arg[i + 1] == '1') {
                    neu += datei;
                    dateiEingesetzt = true;
                    ++i;
                    continue;
                }
                if (arg[i + 1] == '2') {
                    neu += texDir;
                    ++i;
                    continue;
                }
            }
            // Any other % is copied as it stands: with the file lied, %1-%d.png becomes
            // lied-%d.png.
            neu += arg[i];
        }
        arg = neu;
    }
    // Only %1 counts here; a text with just %2 still gets the file at its end.
    if (!dateiEingesetzt) argumente.push_back(datei);
    return argumente;
}

} // namespace klav
