import { once } from "node:events";
import { type AddressInfo, connect, createServer } from "node:net";

/** A web address on loopback that nothing should ever reach. */
export class Trap {
  private accepted = 0;
  private readonly server = createServer((socket) => {
    this.accepted++;
    socket.destroy();
  });

  static async set(): Promise<Trap> {
    const trap = new Trap();
    await once(trap.server.listen(0, "127.0.0.1").unref(), "listening");
    return trap;
  }

  get url(): string {
    return `http://127.0.0.1:${this.port}/`;
  }

  /** Connections are accepted in order: once one of our own is through, every earlier one has been counted. */
  async connections(): Promise<number> {
    await once(connect(this.port, "127.0.0.1").resume(), "close");
    return --this.accepted;
  }

  private get port(): number {
    return (this.server.address() as AddressInfo).port;
  }
}
