// quillmoth --write-icon PATH: the desktop entry's icon, painted from the game's own art.
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/render/png_writer.h"
#include "engine/render/procedural/pixel_canvas.h"
#include "engine/render/procedural/ui_art.h"

int runWriteIcon(const std::vector<std::string>& args) {
    // The list still holds `--write-icon` itself at index 0, so a correct call has two entries and
    // the path is args[1].
    if (args.size() != 2) return failCommand("--write-icon needs a PNG path");
    const qm::ArtPiece icon = qm::UiArt::icon();
    qm::PixelCanvas canvas(icon.width, icon.height);
    icon.paint(canvas);
    // Four bytes a pixel, zeroed before the copy; the cast makes the whole product std::size_t
    // arithmetic, not int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(icon.width) * icon.height * 4, 0);
    canvas.copyTo(rgba, icon.width, icon.height, 0, 0);
    std::string error;
    if (!qm::PngWriter::write(args[1], icon.width, icon.height, rgba, error))
        return failCommand("cannot write the icon: " + error);
    return 0;
}
