// The pages' own error lines stay in English in every display language, like the form's field
// messages; the labels and toasts around them are translated.
export const invalidCredentialsMessage = 'Invalid email or password. Please try again.'
export const emailFirstMessage = 'Enter your email address first.'
export const passwordResetFailedMessage = 'Could not send password reset email. Please try again.'
export const accountCreateFailedMessage = 'Could not create account. Please try again.'
export const magicLinkFailedMessage = 'Could not send magic link. Please try again.'
