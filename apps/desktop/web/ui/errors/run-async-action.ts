/** Runs one action of a busy menu; settles (never rejects) once it is done. */
export async function runAsyncAction(
  id: string,
  action: () => Promise<unknown>,
  setPending: (id: string | null) => void,
  onError: (error: unknown) => void,
): Promise<void> {
  setPending(id)
  try {
    await action()
  } catch (error) {
    onError(error)
  } finally {
    setPending(null)
  }
}
