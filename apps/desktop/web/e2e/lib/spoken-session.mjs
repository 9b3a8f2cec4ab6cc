// A session made the way a user makes one: a spoken clip chosen on the upload page, named,
// uploaded and transcribed by the local server for real.
/** Uploads `clip` from the upload page as a session called `title`; resolves once it is transcribed. */
export async function uploadSpokenSession(page, siteUrl, clip, title) {
  await page.goto(`${siteUrl}/upload`)
  await page.getByLabel('Select file to upload').setInputFiles(clip)
  const naming = page.getByRole('dialog', { name: 'Upload Session' })
  await naming.getByLabel('Session title').fill(title)
  await naming.getByRole('button', { name: 'Upload' }).click()
  await page.getByRole('dialog', { name: 'Transcription complete!' }).waitFor({ timeout: 180_000 })
}
