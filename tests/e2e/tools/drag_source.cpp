// A small window whose whole area is a drag source offering one file as text/uri-list, so the
// end-to-end tests can drop a real file onto the shell's window with xdotool.
// Usage: drag_source FILE. Progress lines on standard output let the test see what happened.
#include <gtk/gtk.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int window_width = 220;
constexpr int window_height = 120;

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using FileOwner = std::unique_ptr<GFile, GObjectRelease>;

struct GFreeRelease {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeRelease>;

void report(const char* line) {
    std::printf("drag-source: %s\n", line);
    std::fflush(stdout);
}

void offer_file(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint, gpointer uri) {
    gchar* uris[] = {static_cast<gchar*>(uri), nullptr};
    gtk_selection_data_set_uris(selection, uris);
    report("data-get");
}

void on_drag_begin(GtkWidget*, GdkDragContext*, gpointer) { report("drag-begin"); }

void on_drag_end(GtkWidget*, GdkDragContext*, gpointer) { report("drag-end"); }

gboolean on_drag_failed(GtkWidget*, GdkDragContext*, GtkDragResult result, gpointer) {
    std::printf("drag-source: drag-failed %d\n", static_cast<int>(result));
    std::fflush(stdout);
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: %s FILE\n", argc > 0 ? argv[0] : "drag_source");
        return 2;
    }
    const FileOwner file{g_file_new_for_commandline_arg(argv[1])};
    if (!g_file_query_exists(file.get(), nullptr)) {
        std::fprintf(stderr, "drag_source: no such file: %s\n", argv[1]);
        return 2;
    }
    const GText uri{g_file_get_uri(file.get())};

    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "drag_source: cannot open the display\n");
        return 1;
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "velmoria drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), window_width, window_height);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    // An event box, so the whole area (not only the label's text) starts the drag.
    GtkWidget* source = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(source), gtk_label_new("drag me"));
    gtk_container_add(GTK_CONTAINER(window), source);

    const GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_source_set(source, GDK_BUTTON1_MASK, targets, G_N_ELEMENTS(targets),
                        static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK));
    g_signal_connect(source, "drag-data-get", G_CALLBACK(offer_file), uri.get());
    g_signal_connect(source, "drag-begin", G_CALLBACK(on_drag_begin), nullptr);
    g_signal_connect(source, "drag-end", G_CALLBACK(on_drag_end), nullptr);
    g_signal_connect(source, "drag-failed", G_CALLBACK(on_drag_failed), nullptr);

    gtk_widget_show_all(window);
    report("ready");
    gtk_main();
    return 0;
}
