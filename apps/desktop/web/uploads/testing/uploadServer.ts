import { createAccount, signInAs, withLocalServer, type LocalServer, type TestAccount } from '../../test/localServer'

/** The local server for a test file, with one new account signed in for all its tests. */
export function withSignedInAccount(name: string): { server: LocalServer; account: TestAccount } {
  const local = {} as { server: LocalServer; account: TestAccount }
  withLocalServer((started) => (local.server = started))
  beforeAll(async () => {
    local.account = await createAccount(local.server, name)
    await signInAs(local.server, local.account)
  })
  return local
}

/** Bytes that differ from part to part, so a part in the wrong place shows. */
export function patternBytes(size: number, seed = 7): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(size)
  let state = seed
  for (let index = 0; index < size; index += 1) {
    state = (state * 1103515245 + 12345) >>> 0
    bytes[index] = state >>> 24
  }
  return bytes
}

/** Whether two byte runs are equal, without comparing millions of elements one by one in an assertion. */
export function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  return Buffer.from(a.buffer, a.byteOffset, a.byteLength).equals(Buffer.from(b.buffer, b.byteOffset, b.byteLength))
}

/** The stored file of a completed upload, fetched through its download address. */
export async function storedBytes(server: LocalServer, account: TestAccount, uploadId: string): Promise<Uint8Array> {
  const answer = await fetch(`${server.url}/self/uploads/${uploadId}/get-presigned-url`, {
    headers: { Authorization: `Bearer ${account.accessToken}` },
  })
  if (!answer.ok) throw new Error(`no stored file for ${uploadId}: ${answer.status}`)
  const { data } = (await answer.json()) as { data: string }
  return new Uint8Array(await (await fetch(data)).arrayBuffer())
}

export async function uploadRecord(server: LocalServer, account: TestAccount, uploadId: string) {
  const answer = await fetch(`${server.url}/self/uploads/${uploadId}`, {
    headers: { Authorization: `Bearer ${account.accessToken}` },
  })
  return ((await answer.json()) as { data: Record<string, unknown> }).data
}

export async function injectFault(server: LocalServer, path: string, status: number, method?: string): Promise<void> {
  const answer = await server.api('POST', '/__test/faults', { path, status, ...(method ? { method } : {}) })
  if (answer.status !== 200) throw new Error(`fault not set: ${JSON.stringify(answer.json)}`)
}

const partPath = /\/storage\/parts\/([^/]+)\/(\d+)$/

/**
 * Makes the server answer the next PUT of the given part number with `status`: the part's
 * path holds an upload id the flow makes itself, so the fault is set as the PUT goes out.
 */
export function failNextPart(server: LocalServer, partNumber: number, status: number): () => void {
  const realFetch = globalThis.fetch
  let armed = true
  globalThis.fetch = async (input, init) => {
    const url = new URL(input instanceof Request ? input.url : String(input))
    const part = partPath.exec(url.pathname)
    if (armed && part && Number(part[2]) === partNumber && (init?.method ?? 'GET') === 'PUT') {
      armed = false
      await injectFault(server, url.pathname, status, 'PUT')
    }
    return realFetch(input, init)
  }
  return () => {
    globalThis.fetch = realFetch
  }
}
