"""reserve_ports.py COUNT: prints loopback ports that nothing else will be given for a minute.

Each is left in TIME_WAIT, where the kernel hands it to no other program, not even a rig that starts at the same
moment, while a server that asks for it by number with SO_REUSEADDR gets it.
"""

import socket
import sys


def reserve_port():
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.listen()
        address = listener.getsockname()
        with socket.create_connection(address):
            listener.accept()[0].close()  # The side that closes first is the one that waits.
        return address[1]


print(*(reserve_port() for _ in range(int(sys.argv[1]))))
