/* Drops a text/uri-list on an X window as a file manager does, through the
   XDND protocol (version 5): enter, position, drop, then hands over the
   data when the target asks for it and waits for its finish.
   Usage: xdnd-drop WINDOW-ID URI-LIST
   Prints what the target said ("status accept=1", "asked text/uri-list",
   "finished success=1") and ends 0 when the target asked for the data and
   finished with success; 1 otherwise (also after 10 s). */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>

static Display* d;
static Window source, target;

static void Send(Atom type, long l1, long l2, long l3, long l4) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)source;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d, target, False, NoEventMask, &e);
  XFlush(d);
}

/* The next event, or 0 after 10 s. */
static int Next(XEvent* e) {
  for (int waited = 0; waited < 100; ++waited) {
    if (XPending(d)) {
      XNextEvent(d, e);
      return 1;
    }
    struct timeval tv = {0, 100000};
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(d), &fds);
    select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &tv);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: xdnd-drop WINDOW-ID URI-LIST\n");
    return 2;
  }
  d = XOpenDisplay(NULL);
  if (!d) return 2;
  target = (Window)strtoul(argv[1], NULL, 0);
  const char* data = argv[2];
  Atom aware = XInternAtom(d, "XdndAware", False);
  Atom enter = XInternAtom(d, "XdndEnter", False);
  Atom position = XInternAtom(d, "XdndPosition", False);
  Atom status = XInternAtom(d, "XdndStatus", False);
  Atom drop = XInternAtom(d, "XdndDrop", False);
  Atom finished = XInternAtom(d, "XdndFinished", False);
  Atom selection = XInternAtom(d, "XdndSelection", False);
  Atom copy = XInternAtom(d, "XdndActionCopy", False);
  Atom uri_list = XInternAtom(d, "text/uri-list", False);

  /* The target must say it takes drops, and which version. */
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* value = NULL;
  if (XGetWindowProperty(d, target, aware, 0, 1, False, AnyPropertyType, &type,
                         &format, &n, &after, &value) != Success ||
      n != 1) {
    printf("no XdndAware\n");
    return 1;
  }
  long version = *(long*)value < 5 ? *(long*)value : 5;
  XFree(value);

  source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(d, source, PropertyChangeMask);
  XSetSelectionOwner(d, selection, source, CurrentTime);

  int x, y;
  Window child;
  XWindowAttributes at;
  XGetWindowAttributes(d, target, &at);
  XTranslateCoordinates(d, target, DefaultRootWindow(d), at.width / 2,
                        at.height / 2, &x, &y, &child);
  Send(enter, version << 24, (long)uri_list, 0, 0);
  Send(position, 0, (long)x << 16 | y, CurrentTime, (long)copy);

  int accepted = 0, asked = 0, success = 0, dropped = 0;
  XEvent e;
  while (Next(&e)) {
    if (e.type == ClientMessage && e.xclient.message_type == status) {
      accepted = e.xclient.data.l[1] & 1;
      printf("status accept=%d\n", accepted);
      if (!dropped) {
        dropped = 1;
        if (accepted) {
          Send(drop, 0, CurrentTime, 0, 0);
        } else {
          Send(XInternAtom(d, "XdndLeave", False), 0, 0, 0, 0);
          break;
        }
      }
    } else if (e.type == SelectionRequest) {
      XSelectionRequestEvent* r = &e.xselectionrequest;
      char* name = XGetAtomName(d, r->target);
      printf("asked %s\n", name);
      XFree(name);
      XEvent reply;
      memset(&reply, 0, sizeof reply);
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = r->requestor;
      reply.xselection.selection = r->selection;
      reply.xselection.target = r->target;
      reply.xselection.time = r->time;
      reply.xselection.property = None;
      if (r->target == uri_list) {
        asked = 1;
        Atom property = r->property != None ? r->property : r->target;
        XChangeProperty(d, r->requestor, property, uri_list, 8,
                        PropModeReplace, (const unsigned char*)data,
                        (int)strlen(data));
        reply.xselection.property = property;
      }
      XSendEvent(d, r->requestor, False, NoEventMask, &reply);
      XFlush(d);
    } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
      success = version < 5 || (e.xclient.data.l[1] & 1);
      printf("finished success=%d\n", success);
      break;
    }
  }
  XCloseDisplay(d);
  return accepted && asked && success ? 0 : 1;
}
