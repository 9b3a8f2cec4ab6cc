// STAND-IN for the program's release notes: the text has no release in it, so none is listed.
export const releaseNotesMarkdown = '# Release notes\n\n---\n\n## Unreleased\n'
