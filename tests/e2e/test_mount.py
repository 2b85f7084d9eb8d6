"""The world packed into one archive and mounted ("Mount"): the program
starts in an empty folder and reaches the main menu and a sub-menu."""
import trovik_e2e as e


def test(s):
    e.to_main_menu(s)
    s.compare_with_reference("main-menu-title-mounted", s.screenshot("main-menu"), 0.03, ignore=[(0, 40, 640, 480)])
    menu = e.to_section_menu(s, "creative", (241, 91, 181))
    s.compare_with_reference("creative-menu-mounted", menu, 0.04)


def main():
    name = "test_mount"
    try:
        with e.Session(name, mount=True) as session:
            test(session)
    except e.Failure as failure:
        e.sys.stderr.write("FAILED: %s\n" % failure)
        e.sys.exit(1)
    print("passed")


main()
