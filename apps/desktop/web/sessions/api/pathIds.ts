// Ids that reach a path are the server's UUIDs or ids a client chose (session ids from
// localSessionId, booking ids): letters, digits, "-" and "_", as the server accepts them.
const acceptedId = /^[A-Za-z0-9_-]{1,128}$/

export class InvalidIdError extends Error {
  constructor(
    readonly kind: string,
    readonly id: unknown,
  ) {
    super(`Invalid ${kind} id: ${JSON.stringify(id)}`)
    this.name = 'InvalidIdError'
  }
}

export function isAcceptedId(id: unknown): id is string {
  return typeof id === 'string' && acceptedId.test(id)
}

/** The id unchanged, or InvalidIdError before any request is made. */
export function checkedId(id: unknown, kind: string): string {
  if (!isAcceptedId(id)) throw new InvalidIdError(kind, id)
  return id
}
