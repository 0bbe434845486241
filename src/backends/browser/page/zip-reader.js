// The files of a zip archive, as the common zip tools write them: entries stored or deflated,
// each checked against its CRC-32. Folders inside the archive are kept in the names. An archive
// whose entries claim more than a limit is refused before any is unpacked, and no entry is unpacked
// beyond the size it claims (a zip bomb).
'use strict';

const TutorZip = (() => {
  // What is wrong with an archive, as a reason the page puts into words (TutorTexts), and the
  // entry it concerns.
  class ZipError extends Error {
    constructor(reason, entry = '') {
      super(entry ? `${reason}: ${entry}` : reason);
      this.reason = reason;
      this.entry = entry;
    }
  }

  const END_OF_DIRECTORY = 0x06054b50;
  const DIRECTORY_ENTRY = 0x02014b50;
  const LOCAL_HEADER = 0x04034b50;

  let crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // The entry unpacked, or null when it unpacks to more than `size` bytes.
  async function inflateRaw(data, size) {
    if (typeof DecompressionStream !== 'function')
      throw new ZipError('noInflate');
    const reader = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const out = new Uint8Array(size);
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (length + value.length > size) {
        reader.cancel().catch(() => {});
        return null;
      }
      out.set(value, length);
      length += value.length;
    }
    return length === size ? out : out.slice(0, length);
  }

  // Returns [{name, bytes}] for every file in the archive, in the order of its directory; `limit`,
  // the most bytes its files may claim together.
  async function readZip(bytes, { limit = Infinity } = {}) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const u16 = at => view.getUint16(at, true);
    const u32 = at => view.getUint32(at, true);
    const inside = (at, length) => at >= 0 && length >= 0 && at + length <= bytes.length;

    // The end of the directory: the last 22 bytes, or further back by the archive's comment.
    let end = -1;
    for (let at = bytes.length - 22; at >= 0 && at >= bytes.length - 22 - 0xffff; at--) {
      if (u32(at) === END_OF_DIRECTORY && at + 22 + u16(at + 20) === bytes.length) {
        end = at;
        break;
      }
    }
    if (end < 0) throw new ZipError('notZip');
    const count = u16(end + 10);
    const directorySize = u32(end + 12);
    let at = u32(end + 16);
    if (count === 0xffff || at === 0xffffffff) throw new ZipError('tooLarge');
    if (!inside(at, directorySize)) throw new ZipError('cutShort');

    // What the entries claim, from the directory alone.
    let claimed = 0;
    for (let i = 0, entry = at; i < count; i++) {
      if (!inside(entry, 46) || u32(entry) !== DIRECTORY_ENTRY) throw new ZipError('directoryDamaged');
      claimed += u32(entry + 24);
      if (claimed > limit) throw new ZipError('tooMuch');
      entry += 46 + u16(entry + 28) + u16(entry + 30) + u16(entry + 32);
    }

    const files = [];
    for (let i = 0; i < count; i++) {
      if (!inside(at, 46) || u32(at) !== DIRECTORY_ENTRY) throw new ZipError('directoryDamaged');
      const flags = u16(at + 8);
      const method = u16(at + 10);
      const crc = u32(at + 16);
      const packedSize = u32(at + 20);
      const size = u32(at + 24);
      const nameLength = u16(at + 28);
      const next = at + 46 + nameLength + u16(at + 30) + u16(at + 32);
      const local = u32(at + 42);
      if (!inside(at + 46, nameLength)) throw new ZipError('directoryDamaged');
      const name = new TextDecoder(flags & 0x800 ? 'utf-8' : 'latin1').decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at = next;
      if (name.endsWith('/')) continue;  // a folder
      if (flags & 1) throw new ZipError('encrypted', name);
      if (!inside(local, 30) || u32(local) !== LOCAL_HEADER) throw new ZipError('entryDamaged', name);
      const start = local + 30 + u16(local + 26) + u16(local + 28);
      if (!inside(start, packedSize)) throw new ZipError('entryCutShort', name);
      const packed = bytes.subarray(start, start + packedSize);
      let content;
      if (method === 0) content = packed.slice();
      else if (method === 8) {
        try {
          content = await inflateRaw(packed, size);
        } catch (err) {
          throw err instanceof ZipError ? err : new ZipError('entryDamaged', name);
        }
        if (!content) throw new ZipError('longerThanClaimed', name);
      } else throw new ZipError('method', name);
      if (content.length !== size || crc32(content) !== crc) throw new ZipError('checksum', name);
      files.push({ name, bytes: content });
    }
    return files;
  }

  return { readZip, crc32, ZipError };
})();
