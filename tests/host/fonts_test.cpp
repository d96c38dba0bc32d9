#include "host/fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbela::host {
namespace {

TEST(FontPack, ReadsItsFilesAndRefusesDamagedPacks) {
  const std::string good = "ORBELA-FONTS\n2\nfonts.css 3\na.woff2 4\n\ncsswOF2";
  std::vector<FontFile> files;
  ASSERT_TRUE(readFontPack(good, &files));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "fonts.css");
  EXPECT_EQ(files[0].bytes, "css");
  EXPECT_EQ(files[1].name, "a.woff2");
  EXPECT_EQ(files[1].bytes, "wOF2");

  const char* damaged[] = {
      "",
      "ORBELA-FONTS\n",
      "OTHER\n1\na 1\n\nx",
      "ORBELA-FONTS\n1\na 2\n\nx",              // bytes cut short
      "ORBELA-FONTS\n1\na 18446744073709551615\n\nx",  // a size past any pack
      "ORBELA-FONTS\n2\na 1\n\nx",              // fewer index lines than said
      "ORBELA-FONTS\n1\na x\n\nx",              // size not a number
      "ORBELA-FONTS\n1\n 1\n\nx",               // no name
      "ORBELA-FONTS\n1\na 1\nx",                // no blank line after the index
  };
  for (const char* pack : damaged) {
    SCOPED_TRACE(pack);
    EXPECT_FALSE(readFontPack(pack, &files));
    EXPECT_TRUE(files.empty());
  }
}

TEST(FontPack, TheExecutableCarriesTheStylesheets) {
  for (const char* sheet : {"fonts.css", "fonts-sc.css", "fonts-kr.css"}) {
    const FontFile* f = carriedFont(sheet);
    ASSERT_NE(f, nullptr) << sheet;
    EXPECT_NE(f->bytes.find("@font-face"), std::string_view::npos) << sheet;
  }
  EXPECT_EQ(carriedFont("nope.woff2"), nullptr);
}

}  // namespace
}  // namespace orbela::host
