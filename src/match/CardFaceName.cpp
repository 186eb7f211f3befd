// The faces' names, read from their pictures' file names, with the Japanese words for them.
#include "match/CardFaceName.h"

#include "platform/core/Image.h"
#include "shell/DataMng.h"

#include <map>

namespace qb {

namespace {

// Turns a face number into a word that can be read aloud. CardFaceName::of looks the face's
// picture up in DataMng::clctCards, word() cuts the English word out of the picture's file name,
// and for Japanese that word is the key into this table. The keys must therefore match what word()
// returns, character for character. The table is built on the first lookup and kept.
const std::map<std::string, std::string>& japaneseNames() {
    static const std::map<std::string, std::string> names{
        {"apple", "りんご"},      {"star", "ほし"},
        {"heart", "ハート"},      {"moon", "つき"},
        {"sun", "たいよう"},      {"fish", "さかな"},
        {"cat", "ねこ"},          {"dog", "いぬ"},
        {"house", "いえ"},        {"tree", "き"},
        {"car", "くるま"},        {"boat", "ふね"},
        {"flower", "はな"},       {"balloon", "ふうせん"},
        {"umbrella", "かさ"},     {"rocket", "ロケット"},
        {"cloud", "くも"},        {"icecream", "アイス"},
        {"cake", "ケーキ"},       {"bell", "すず"},
        {"key", "かぎ"},          {"leaf", "はっぱ"},
        {"mushroom", "きのこ"},   {"snail", "かたつむり"},
        {"bird", "とり"},         {"turtle", "かめ"},
        {"cherry", "さくらんぼ"}, {"carrot", "にんじん"},
        {"banana", "バナナ"},     {"crown", "おうかん"},
        {"teapot", "ポット"},     {"train", "でんしゃ"},
        {"kite", "たこ"},         {"butterfly", "ちょうちょ"},
        {"penguin", "ペンギン"},  {"duck", "あひる"},
        {"frog", "かえる"},       {"ball", "ボール"},
        {"drum", "たいこ"},       {"shell", "かい"},
    };
    return names;
}

} // namespace

std::string CardFaceName::word(const std::string& imageName) {
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    std::string w = imageName.substr(imageName.find_last_of('/') + 1);
    if (const auto at = w.find('@'); at != std::string::npos) {
        w.resize(at);
    }
    // Just the first underscore ends the number prefix; later ones become spaces, so
    // "07_ice_cream" gives "ice cream".
    if (const auto sep = w.find('_'); sep != std::string::npos) {
        w = w.substr(sep + 1);
    }
    for (char& c : w) {
        c = c == '_' ? ' ' : c;
    }
    return w;
}

std::string CardFaceName::of(int faceNo, bool japanese) {
    if (faceNo < 0 || static_cast<std::size_t>(faceNo) >= DataMng::clctCards.size() ||
        DataMng::clctCards[static_cast<std::size_t>(faceNo)] == nullptr) {
        return {};
    }
    const std::string w = word(DataMng::clctCards[static_cast<std::size_t>(faceNo)]->name);
    if (japanese) {
        // A word missing from the table falls through to the English one.
        const auto it = japaneseNames().find(w);
        if (it != japaneseNames().end()) {
            return it->second;
        }
    }
    return w;
}

} // namespace qb
